// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <filesystem>
#include <string>

namespace receiptnet::program {

/// Makes `path` a folder of the running user's alone: made with owner-only
/// rights when it is missing; when it is there, it must be a folder itself
/// (not a link to one) owned by this user, and is narrowed to owner-only
/// rights. Another user could otherwise have prepared it to read what goes
/// in or to send it elsewhere. Throws std::runtime_error saying why not.
void ownPrivateFolder(const std::filesystem::path& path);

/// A fresh folder of the running user's alone under the temporary folder
/// ($TMPDIR, else /tmp), named from `prefix`. Throws std::runtime_error when
/// none can be made.
std::filesystem::path freshPrivateFolder(const std::string& prefix);

} // namespace receiptnet::program
