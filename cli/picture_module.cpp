#include "picture_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <stdexcept>

namespace receiptnet::cli {
namespace {

constexpr const char* kModuleName = "receiptnet-cli-pictures.so";

// Beside the program in a build tree; under the library folder once
// installed. Never a search path: nothing from the environment chooses what
// code the program runs.
QString modulePath()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(kModuleName);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programFolder.filePath(RECEIPTNET_PICTURE_MODULE_FOLDER "/" + QString(kModuleName)));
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
