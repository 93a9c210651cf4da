// SPDX-License-Identifier: Apache-2.0
#include "picture_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <optional>

#include <stdexcept>

namespace receiptnet::cli {
namespace {

constexpr const char* kModuleName = "receiptnet-cli-pictures.so";

// The folder of the running program as the kernel knows it. Qt's own answer
// falls back to argv[0] looked up through PATH or the current folder when
// /proc is missing (a container, a chroot), and argv[0] is whatever the
// caller chose: a module found that way could be anyone's.
std::optional<QDir> programFolder()
{
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    const QString target = program.symLinkTarget();
    if (target.isEmpty() || !QDir::isAbsolutePath(target))
        return std::nullopt;
    return QFileInfo(target).absoluteDir();
}

// Beside the program in a build tree; under the library folder once
// installed, found from the program's folder or, when the system does not
// tell it, in the folder the installation puts it. Never a search path:
// nothing from the environment chooses what code the program runs.
QString modulePath()
{
    const std::optional<QDir> folder = programFolder();
    if (!folder)
        return QStringLiteral(RECEIPTNET_PICTURE_MODULE_INSTALLED_FOLDER "/") + QString(kModuleName);
    const QString beside = folder->filePath(kModuleName);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(folder->filePath(RECEIPTNET_PICTURE_MODULE_FOLDER "/" + QString(kModuleName)));
}

const PictureFunctions& load()
{
    const QByteArray path = QFile::encodeName(modulePath());
    void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw std::runtime_error(std::string("cannot load the picture module: ") + dlerror());
    using Entry = decltype(&receiptnet_picture_functions);
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "receiptnet_picture_functions"));
    if (!entry)
        throw std::runtime_error(std::string("the picture module ") + path.constData() + " has no entry point");
    // Kept loaded until the process ends: its functions are called until then.
    return *entry();
}

} // namespace

const PictureFunctions& pictureFunctions()
{
    static const PictureFunctions& functions = load();
    return functions;
}

} // namespace receiptnet::cli
