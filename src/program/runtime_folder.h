// SPDX-License-Identifier: Apache-2.0
#pragma once

namespace receiptnet::program {

/// Without XDG_RUNTIME_DIR (as under root on a console, or in a service),
/// Qt falls back to <temp>/runtime-<user> and warns about it on standard
/// error, a line scripts would take for a fault. Names that same folder in
/// XDG_RUNTIME_DIR, so Qt makes and checks it as before (owner, mode 0700,
/// and a warning still when those are wrong) without the notice. Call it
/// before the application object is made.
void useRuntimeFolderQuietly();

} // namespace receiptnet::program
