// SPDX-License-Identifier: Apache-2.0
#include "program/private_folder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace receiptnet::program {
namespace {

[[noreturn]] void refuse(const std::filesystem::path& path, const std::string& why)
{
    throw std::runtime_error(path.string() + " " + why);
}

} // namespace

void ownPrivateFolder(const std::filesystem::path& path)
{
    if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        refuse(path, std::string("cannot be made: ") + std::strerror(errno));
    // Checked through the opened folder itself, so that nothing can swap the
    // name for a link between the check and the use.
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            refuse(path, "is not a folder of its own (a link or a file): refused");
        refuse(path, std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct stat status{};
    const bool read = ::fstat(folder, &status) == 0;
    const int readError = errno;
    const bool foreign = read && status.st_uid != ::geteuid();
    const bool narrowed = !read || foreign || (status.st_mode & (S_IRWXG | S_IRWXO)) == 0
                          || ::fchmod(folder, S_IRWXU) == 0;
    const int narrowError = errno;
    ::close(folder);
    if (!read)
        refuse(path, std::string("cannot be read: ") + std::strerror(readError));
    if (foreign)
        refuse(path, "belongs to another user: refused");
    if (!narrowed)
        refuse(path, std::string("cannot be made private: ") + std::strerror(narrowError));
}

std::filesystem::path freshPrivateFolder(const std::string& prefix)
{
    QByteArray name = QFile::encodeName(QDir::tempPath()) + '/' + QByteArray::fromStdString(prefix) + "-XXXXXX";
    // mkdtemp makes the folder under a name nobody could have chosen before,
    // with owner-only rights.
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a folder under " + QDir::tempPath().toStdString() + ": "
                                 + std::strerror(errno));
    return std::filesystem::path(name.constData());
}

} // namespace receiptnet::program
