// The page's side of the browser build, run inside the module before the game starts: the stored
// files (IndexedDB through IDBFS at /data), Web Audio voices, vibration and where the lines go.

// Log lines go to the console: errors as errors, the rest (log lines, trace lines) as plain lines.
Module.print = Module.print || function (text) { console.log(text); };
Module.printErr = Module.printErr || function (text) {
  if (/^(error|critical)\b/i.test(text)) console.error(text); else console.log(text);
};

// The game's data folder, kept in the browser's IndexedDB. Read in before the game starts; written
// back at the end of each frame in which a file under it changed, and when the page is hidden. A store
// the browser refuses (private mode, no room) is one error line; the game then plays from memory.
Module.scourStore = {
  dir: '/data',
  refused: false,
  dirty: false,
  syncing: false,
  again: false,
  refuse: function (err) {
    if (this.refused) return;
    this.refused = true;
    console.error('error: the browser refuses to keep the game\'s files (' + err + '); playing from memory');
  },
  flush: function () {
    if (this.refused || !this.dirty) return;
    if (this.syncing) { this.again = true; return; }
    this.dirty = false;
    this.syncing = true;
    var store = this;
    try {
      FS.syncfs(false, function (err) {
        store.syncing = false;
        if (err) { store.refuse(err); return; }
        if (store.again) { store.again = false; store.dirty = true; store.flush(); }
      });
    } catch (e) {
      store.syncing = false;
      store.refuse(e);
    }
  },
  changed: function (path) {
    if (typeof path === 'string' && path.indexOf(this.dir + '/') === 0) this.dirty = true;
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var store = Module.scourStore;
  FS.mkdir(store.dir);
  // Every write, truncation, rename and removal under the folder marks it changed.
  var wrap = function (name, pathsOf) {
    var original = FS[name];
    FS[name] = function () {
      pathsOf(arguments).forEach(function (p) { store.changed(p); });
      return original.apply(FS, arguments);
    };
  };
  wrap('write', function (a) { return [a[0] && a[0].path]; });
  wrap('ftruncate', function (a) { var s = FS.getStream(a[0]); return [s && s.path]; });
  wrap('truncate', function (a) { return [String(a[0])]; });
  wrap('rename', function (a) { return [a[0], a[1]]; });
  wrap('unlink', function (a) { return [a[0]]; });
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
    FS.mount(IDBFS, {}, store.dir);
  } catch (e) {
    store.refuse(e.message || e);
    return;
  }
  addRunDependency('scour-store');
  try {
    FS.syncfs(true, function (err) {
      if (err) store.refuse(err);
      removeRunDependency('scour-store');
    });
  } catch (e) {
    store.refuse(e.message || e);
    removeRunDependency('scour-store');
  }
});
if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', function () { Module.scourStore.flush(); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.scourStore.flush();
  });
}

// Web Audio: one decoded buffer per file, one source and gain per voice. Voices keep their time even
// while the context waits for the player's first touch.
Module.scourAudio = {
  ctx: null,
  buffers: {},
  voices: {},
  next: 1,
  now: function () { return performance.now() / 1000; },
  context: function () {
    if (!this.ctx) {
      var C = (typeof window !== 'undefined') && (window.AudioContext || window.webkitAudioContext);
      if (!C) return null;
      this.ctx = new C();
    }
    return this.ctx;
  },
  unlock: function () {
    var c = Module.scourAudio.context();
    if (c && c.state !== 'running') c.resume();
  },
  buffer: function (file) {
    var b = this.buffers[file];
    if (b) return b;
    b = this.buffers[file] = { ready: null, failed: false, waiting: [] };
    var c = this.context();
    if (!c) { b.failed = true; return b; }
    var bytes;
    try { bytes = FS.readFile(file); } catch (e) {
      console.error('error: ' + file + ': cannot be played: no such file');
      b.failed = true;
      return b;
    }
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    c.decodeAudioData(copy).then(function (buf) {
      b.ready = buf;
      b.waiting.splice(0).forEach(function (f) { f(); });
    }, function (err) {
      console.error('error: ' + file + ': cannot be played: ' + err);
      b.failed = true;
      b.waiting.splice(0).forEach(function (f) { f(); });
    });
    return b;
  },
  play: function (file, loop, volume, lengthHint) {
    var id = this.next++;
    var v = { loop: loop, start: this.now(), end: lengthHint > 0 ? this.now() + lengthHint : Infinity,
              gain: null, source: null, stopped: false, volume: volume };
    this.voices[id] = v;
    var audio = this;
    var b = this.buffer(file);
    var begin = function () {
      if (v.stopped) return;
      if (!b.ready) { v.end = v.start + Math.max(0, lengthHint); v.loop = false; return; }
      var buf = b.ready;
      v.end = v.start + buf.duration;
      var c = audio.context();
      var elapsed = audio.now() - v.start;
      if (!loop && elapsed >= buf.duration) return;
      v.gain = c.createGain();
      v.gain.gain.value = Math.max(0, Math.min(1, v.volume || 0));
      v.gain.connect(c.destination);
      v.source = c.createBufferSource();
      v.source.buffer = buf;
      v.source.loop = loop;
      v.source.connect(v.gain);
      v.source.start(0, loop ? elapsed % buf.duration : elapsed);
    };
    if (b.ready || b.failed) begin(); else b.waiting.push(begin);
    return id;
  },
  stop: function (id) {
    var v = this.voices[id];
    if (!v) return;
    v.stopped = true;
    if (v.source) { try { v.source.stop(); } catch (e) {} v.source.disconnect(); }
    if (v.gain) v.gain.disconnect();
    delete this.voices[id];
  },
  volume: function (id, volume) {
    var v = this.voices[id];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = Math.max(0, Math.min(1, volume || 0));
  },
  playing: function (id) {
    var v = this.voices[id];
    if (!v || v.stopped) return false;
    if (v.loop || this.now() < v.end) return true;
    this.stop(id);
    return false;
  },
};
if (typeof document !== 'undefined') {
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, Module.scourAudio.unlock, true);
  });
}

// A short buzz where the browser can (phones); nothing elsewhere.
Module.scourVibrate = function (ms) {
  if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(ms);
};

// Where the UI element `name` is, in page points from the canvas's top left ([x, y]), or null: for
// driving the page from outside (the browser tests).
Module.scourLocate = function (name) {
  var canvas = Module.canvas;
  var size = lengthBytesUTF8(name) + 1;
  var text = _malloc(size);
  var xy = _malloc(8);
  stringToUTF8(name, text, size);
  var found = Module._scour_locate(text, xy);
  var x = HEAPF32[xy >> 2], y = HEAPF32[(xy >> 2) + 1];
  _free(text);
  _free(xy);
  if (!found) return null;
  var rect = canvas.getBoundingClientRect();
  return [rect.left + x / canvas.width * rect.width, rect.top + (canvas.height - y) / canvas.height * rect.height];
};
