#pragma once
// A folder this process cannot write into, for the tests of what a failed write leaves behind.
// An ordinary user loses the write bit; root, who writes anywhere, gets a read-only bind mount
// of the folder over itself. Everything is put back when the object goes.
#include <QString>

namespace vantel::test {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when the folder could not be made read-only (root without the right to mount).
    bool ok() const { return m_ok; }

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_ok = false;
};

} // namespace vantel::test
