"""PNG files to rows of RGB pixels, for comparing pictures (8-bit grey, RGB, RGBA; no interlace)."""
import struct
import zlib


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat = 8, b""
    width = height = depth = colour = interlace = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour}, interlace {interlace})")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        if channels == 1:
            pixels.append([(v, v, v) for v in line])
        else:
            pixels.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return width, height, pixels


def differing_share(a, b, step=6, tolerance=48):
    """The share of pixels on a grid every `step` pixels whose colours differ by more than `tolerance` in
    some channel; b is scaled to a's size by nearest sampling."""
    (wa, ha, pa), (wb, hb, pb) = a, b
    total = differ = 0
    for y in range(step // 2, ha, step):
        for x in range(step // 2, wa, step):
            ca = pa[y][x]
            cb = pb[min(hb - 1, y * hb // ha)][min(wb - 1, x * wb // wa)]
            total += 1
            if max(abs(ca[i] - cb[i]) for i in range(3)) > tolerance:
                differ += 1
    return differ / total if total else 1.0
