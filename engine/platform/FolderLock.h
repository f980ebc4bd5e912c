#pragma once
// An exclusive hold on a folder while a program works in it: a lock (flock) on the file ".lock" in the
// folder, which names the holder's process id. It is let go when the object goes or the process ends
// in any way (the system drops the lock of a killed process). A second hold of the same folder, from
// this process or another, is refused and names the holder.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
  public:
    enum class State {
        Held,    // this object holds the folder
        InUse,   // another holder has it
        Failed,  // no lock could be made (a folder that cannot be made or written); Problem() says why
    };

    // Makes the folder (mode 0700) when it is missing, then tries to take it without waiting.
    explicit FolderLock(std::filesystem::path folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return state; }
    // InUse: "process N" (or "another process" when the holder wrote no id); Failed: why.
    const std::string& Problem() const { return problem; }
    const std::filesystem::path& Folder() const { return folder; }

    static constexpr const char* FILE_NAME = ".lock";

  private:
    std::filesystem::path folder;
    int fd = -1;
    State state = State::Failed;
    std::string problem;
};

}  // namespace engine
