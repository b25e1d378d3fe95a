#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under $TMPDIR (or /tmp) that is removed with everything in it when the object
// goes out of scope. Names are raw bytes.
class TempFolder {
public:
    TempFolder();
    // A folder under `parent` instead (for example a mounted file system).
    explicit TempFolder(const std::string& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string pathOf(const std::string& name) const;

    // Creates a file with the given content (by default the name itself, so that contents tell
    // files apart).
    void writeFile(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& content) const;
    void makeFolder(const std::string& name) const;
    void makeSymlink(const std::string& name, const std::string& target) const;

    bool exists(const std::string& name) const;  // lstat, so a dangling link exists
    std::string readFile(const std::string& name) const;
    // Every entry of the folder, hidden ones included, sorted by bytes.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

}  // namespace testsupport
