// RecordFile: the file `--record FILE` writes. It is opened (made, or emptied) when the
// run starts, so a path that cannot be written is refused then, in one line, instead of
// losing the whole session at its end; the recording's text goes through the same
// descriptor when the session ends.
#pragma once
#include <filesystem>
#include <string>

namespace scripting {

class RecordFile {
public:
    // Throws std::runtime_error "--record PATH: REASON" when the file cannot be opened for writing.
    explicit RecordFile(std::filesystem::path path);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // The whole text, flushed to the disk; throws as the constructor does.
    void Write(const std::string& text);

private:
    std::filesystem::path _path;
    int _fd = -1;
};

}  // namespace scripting
