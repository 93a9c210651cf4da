// SPDX-License-Identifier: Apache-2.0
#pragma once

// Language switching: a form text resource names components of one window
// and gives new texts for some of their properties; applying it changes
// exactly those and nothing else.

#include <QString>

#include <cstdint>
#include <span>

class QWidget;

namespace receiptnet::ui {

class TOpenReader;

/// Entries nest at most this deep (the root is level 0). The windows nest
/// three levels; the limit keeps a hostile resource from exhausting the stack.
inline constexpr int kMaxEntryLevel = 32;

/// Applies the built-in resource ResourceName (letter case ignored) over
/// Form. Throws FormTextError: "Ressource <name> non trouvée", a stream or
/// property error, or "<name>:<class> not found"; the texts applied before
/// a failure stay applied.
void LoadFormTexts(QWidget& Form, const QString& ResourceName);

/// Applies the resource held in bytes over Form, as LoadFormTexts does once
/// it has found them.
void applyFormTexts(QWidget& Form, std::span<const std::uint8_t> bytes);

/// Applies the entry the reader is at, and its children, over W or the
/// component of W it names.
void ReadComponentTexts(TOpenReader& reader, QWidget& W, int level = 0);

} // namespace receiptnet::ui
