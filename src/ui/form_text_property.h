// SPDX-License-Identifier: Apache-2.0
#pragma once

// The properties a form text resource can set on Qt widgets: "Caption" of a
// label, a button or a window, and "Lines.Strings" of a memo (a plain or rich
// text edit). Property names are matched without regard to letter case.

#include <QString>
#include <QStringList>

#include <variant>

class QWidget;

namespace receiptnet::ui {

/// A value read from a resource: one text, or a text list.
using FormTextValue = std::variant<QString, QStringList>;

/// One settable property of one component, reached through a property path.
class FormTextProperty {
public:
    /// Walks path ("Caption", "Lines.Strings") from component. Throws
    /// FormTextError "Erreur lors de la lecture de <component>.<path>:
    /// La propriété <part> n'existe pas" for the first part it cannot follow.
    static FormTextProperty resolve(QWidget& component, const QString& path);

    /// Sets the value: a caption takes one text, a memo's lines a list (each
    /// line then ends in a line break). Throws the property's error with
    /// "Valeur de propriété incorrecte" for a value of the other kind.
    void set(const FormTextValue& value) const;

    /// Throws the error for a failure while reading this property's value,
    /// with the given inner message.
    [[noreturn]] void fail(const QString& innerMessage) const;

private:
    enum class Kind { Caption, MemoLines };

    FormTextProperty(QWidget& component, QString path, Kind kind)
        : FComponent(&component), FPath(std::move(path)), FKind(kind) {}

    QWidget* FComponent;
    QString FPath;
    Kind FKind;
};

} // namespace receiptnet::ui
