// SPDX-License-Identifier: Apache-2.0
#include "ui/form_texts.h"

#include "ui/form_text_error.h"
#include "ui/form_text_resources.h"
#include "ui/open_reader.h"

#include <QWidget>

#include <algorithm>

namespace receiptnet::ui {

namespace {

// True when w lies inside W without a window of its own in between: a dialog
// parented to the main window holds controls of its own, not the main
// window's.
bool isControlOf(const QWidget& w, const QWidget& W)
{
    const QWidget* p = &w;
    for (; p && p != &W; p = p->parentWidget())
        if (p->isWindow())
            return false;
    return p == &W;
}

// The root entry names the window itself, letter case counting; any other
// name is looked up among every control of the window, however deeply
// nested, letter case ignored. An empty name names nothing.
QWidget* findTarget(QWidget& W, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    if (name == W.objectName())
        return &W;
    const auto widgets = W.findChildren<QWidget*>();
    const auto it = std::find_if(widgets.begin(), widgets.end(), [&](const QWidget* w) {
        return w->objectName().compare(name, Qt::CaseInsensitive) == 0 && isControlOf(*w, W);
    });
    return it == widgets.end() ? nullptr : *it;
}

} // namespace

void ReadComponentTexts(TOpenReader& reader, QWidget& W, int level)
{
    if (level > kMaxEntryLevel)
        throw FormTextError(form_text_messages::kReadError);
    reader.readPrefix();
    const QString className = reader.readStr();
    const QString name = reader.readStr();
    QWidget* target = findTarget(W, name);
    if (!target)
        throw FormTextError((name + QLatin1Char(':') + className + QStringLiteral(" not found")).toStdString());
    while (!reader.endOfList())
        reader.readProperty(*target);
    reader.readListEnd();
    while (!reader.endOfList())
        ReadComponentTexts(reader, W, level + 1);
    reader.readListEnd();
}

void applyFormTexts(QWidget& Form, std::span<const std::uint8_t> bytes)
{
    TOpenReader reader(bytes);
    reader.readSignature();
    // What follows the root entry is not read.
    ReadComponentTexts(reader, Form);
}

void LoadFormTexts(QWidget& Form, const QString& ResourceName)
{
    const auto resource = findFormTextResource(ResourceName);
    if (!resource)
        throw FormTextError(QStringLiteral("Ressource %1 non trouvée").arg(ResourceName).toStdString());
    applyFormTexts(Form, std::span(reinterpret_cast<const std::uint8_t*>(resource->constData()),
                                   std::size_t(resource->size())));
}

} // namespace receiptnet::ui
