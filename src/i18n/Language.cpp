/*
 * Resolves each path listed for a screen to a Qt object and writes into it the translated text
 * read from the language file's Translations section. Translate reads one value per path and hands
 * it to apply, which splits the path with partsOf, finds the object with componentOf and picks a
 * Setter with setterFor. unresolvedPaths runs the same lookup without writing anything. setterFor
 * tries the pseudo-properties Caption, Items and Hint before falling back to a writable Qt
 * property of the same name. translateScreen makes the component and sets its separator to ";"
 * before any translating.
 */
#include "i18n/Language.h"

#include "config/Config.h"
#include "config/IniFile.h"
#include "platform/AppError.h"
#include "widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Setter = std::function<void(const QString &)>;

// The single INI section every value is read from; its keys are the trimmed paths.
const QString translations = u"Translations"_s;

bool sameName(const QString &a, const QString &b)
{
    // Every name in a path is matched this way, so "mainform" finds an object named "MainForm".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QObject *childNamed(QObject *owner, const QString &name)
{
    // findChildren searches descendants at any depth, so with two descendants of the same name the
    // first one Qt lists wins; an empty part matches the first object that has no name.
    const auto children = owner->findChildren<QObject *>();
    for (QObject *child : children) {
        if (sameName(child->objectName(), name))
            return child;
    }
    return nullptr;
}

// A page of a tab control shows its caption on its tab.
QTabWidget *tabsHolding(QWidget *page)
{
    // A tab's page sits inside the tab widget's own QStackedWidget, so the tab widget is the
    // page's grandparent; any other chain of parents yields nullptr.
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

// The specific widget types are tried before the generic QWidget cases, so a label shown as a
// window keeps setting its text rather than its window title. An object matching none of them gets
// an empty Setter, which callers treat as unresolved.
Setter captionSetter(QObject *object)
{
    if (auto *action = qobject_cast<QAction *>(object))
        return [action](const QString &value) { action->setText(value); };
    if (auto *menu = qobject_cast<QMenu *>(object))
        return [menu](const QString &value) { menu->setTitle(value); };
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return [button](const QString &value) { button->setText(value); };
    if (auto *label = qobject_cast<QLabel *>(object))
        return [label](const QString &value) { label->setText(value); };
    if (auto *group = qobject_cast<QGroupBox *>(object))
        return [group](const QString &value) { group->setTitle(value); };
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return {};
    if (QTabWidget *tabs = tabsHolding(widget))
        return [tabs, widget](const QString &value) { tabs->setTabText(tabs->indexOf(widget), value); };
    if (widget->isWindow())
        return [widget](const QString &value) { widget->setWindowTitle(value); };
    return {};
}

// Replacing a list's items keeps the item chosen in it.
Setter itemsSetter(QObject *object, const QString &separator)
{
    if (auto *group = qobject_cast<TRadioGroup *>(object)) {
        return [group, separator](const QString &value) {
            const int chosen = group->itemIndex();
            group->setItems(TLanguage::splitItems(value, separator));
            // The old selection survives only if the new list is long enough: with index 3 and a
            // value of three items the selection becomes -1, and a previous -1 stays -1.
            group->setItemIndex(chosen < group->items().size() ? chosen : -1);
        };
    }
    if (auto *combo = qobject_cast<QComboBox *>(object)) {
        return [combo, separator](const QString &value) {
            const int chosen = combo->currentIndex();
            // Cleared first so that the new items replace the old ones rather than being appended
            // to them.
            combo->clear();
            combo->addItems(TLanguage::splitItems(value, separator));
            combo->setCurrentIndex(chosen < combo->count() ? chosen : -1);
        };
    }
    if (auto *list = qobject_cast<QListWidget *>(object)) {
        return [list, separator](const QString &value) {
            const int chosen = list->currentRow();
            list->clear();
            list->addItems(TLanguage::splitItems(value, separator));
            list->setCurrentRow(chosen < list->count() ? chosen : -1);
        };
    }
    return {};
}

// Surrounding blanks are ignored (" 42 " gives 42). An empty value or one that toInt rejects,
// including digits beyond int range, throws AppError, which ends the whole Translate loop at that
// path.
int strictWholeNumber(const QString &value)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(u"'%1' is not a valid integer value"_s.arg(value));
    return number;
}

// Any other property by its name in Qt's property system, by its type.
Setter metaPropertySetter(QObject *object, const QString &name, const QString &separator)
{
    // Inherited properties are included. The first writable property whose name matches decides,
    // and a type not handled below ends the search with an empty Setter instead of looking
    // further.
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!sameName(QString::fromLatin1(property.name()), name) || !property.isWritable())
            continue;
        switch (property.metaType().id()) {
        case QMetaType::QString:
            return [object, property](const QString &value) { property.write(object, value); };
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
            // All four whole-number types are parsed as int, so a value beyond int range throws
            // even for a LongLong property.
            return [object, property](const QString &value) { property.write(object, strictWholeNumber(value)); };
        case QMetaType::QStringList:
            return [object, property, separator](const QString &value) {
                property.write(object, TLanguage::splitItems(value, separator));
            };
        default:
            return {};
        }
    }
    return {};
}

Setter setterFor(QObject *object, const QString &property, const QString &separator)
{
    // Pseudo-property names are checked first, so a path ending in Caption never reaches a real
    // property of that name.
    if (sameName(property, u"Caption"_s))
        return captionSetter(object);
    if (sameName(property, u"Items"_s))
        return itemsSetter(object, separator);
    if (sameName(property, u"Hint"_s))
        return metaPropertySetter(object, u"toolTip"_s, separator);
    return metaPropertySetter(object, property, separator);
}

QStringList partsOf(const QString &path)
{
    // " Form1 . Button1 . Caption" becomes Form1, Button1, Caption; two dots in a row leave an
    // empty part.
    QStringList parts = path.trimmed().split(u'.');
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

} // namespace

// The screen is the QObject parent, so the component is deleted together with the screen.
TLanguage::TLanguage(QWidget *screen, const QStringList &properties)
    : QObject(screen)
    , m_screen(screen)
    , m_properties(properties)
{
    setObjectName(u"Language1"_s);
}

void TLanguage::setSeparator(const QString &separator)
{
    // Only a blank separator is replaced; " ; " is kept with its spaces, and splitItems then cuts
    // only at that exact text.
    m_separator = separator.trimmed().isEmpty() ? u","_s : separator;
}

void TLanguage::Translate()
{
    // The file is opened once for all paths. Values are applied in the order of Properties, so a
    // later path for the same property overrides an earlier one.
    const IniFile file(m_languageFile);
    for (const QString &path : std::as_const(m_properties)) {
        if (path.trimmed().isEmpty())
            continue;
        // The key is the trimmed path; apply trims each part of the path itself.
        apply(path, file.readString(translations, path.trimmed(), QString()));
    }
}

QStringList TLanguage::unresolvedPaths() const
{
    QStringList unresolved;
    for (const QString &path : m_properties) {
        if (path.trimmed().isEmpty())
            continue;
        const QStringList parts = partsOf(path);
        QObject *component = componentOf(parts);
        // This is the same lookup as apply but without a value, so a path counts as resolved even
        // when the file has no entry for it.
        if (!component || !setterFor(component, parts.last(), m_separator))
            unresolved << path;
    }
    return unresolved;
}

QStringList TLanguage::splitItems(const QString &value, const QString &separator)
{
    QStringList items;
    QString rest = value;
    // Traced with ";": "a; b;;c ;" gives a, b, an empty item and c. An empty item between two
    // separators is kept; only a blank rest after the last separator is dropped.
    for (qsizetype at = rest.indexOf(separator); at >= 0; at = rest.indexOf(separator)) {
        items << rest.left(at).trimmed();
        rest.remove(0, at + separator.size());
    }
    if (!rest.trimmed().isEmpty())
        items << rest.trimmed();
    return items;
}

QString TLanguage::fileOfLanguage(const QString &language)
{
    // No path separator is inserted: "French" gives ProgramPath followed directly by "French.lng".
    return TConfig::instance().ProgramPath + language + u".lng"_s;
}

void TLanguage::translateScreen(QWidget *screen, const QStringList &properties)
{
    // The component is created before the language is checked, so every screen carries one even
    // when nothing is translated.
    auto *translator = new TLanguage(screen, properties);
    translator->setSeparator(u";"_s);
    const TConfig *config = TConfig::current();
    // Only this exact text means the screens' own texts; without a
    // configuration there is no language to read either.
    if (!config || config->Language == u"English"_s)
        return;
    translator->setLanguageFile(fileOfLanguage(config->Language));
    translator->Translate();
}

// The first part names a window, the screen itself before any other; each
// further part but the property a component anywhere inside the one before.
QObject *TLanguage::componentOf(const QStringList &parts) const
{
    // A path needs at least a window and a property; a single part names neither.
    if (parts.size() < 2)
        return nullptr;
    QObject *component = nullptr;
    // The screen is checked before the top-level widgets, so it resolves even when it is not
    // top-level or another window has the same name.
    if (sameName(m_screen->objectName(), parts.first())) {
        component = m_screen;
    } else {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (sameName(window->objectName(), parts.first())) {
                component = window;
                break;
            }
        }
    }
    // For Form1.Panel1.Edit1.Text this finds Panel1 inside Form1 and Edit1 inside Panel1, leaving
    // Text as the property; the loop stops as soon as a part is not found.
    for (qsizetype i = 1; component && i + 1 < parts.size(); ++i)
        component = childNamed(component, parts.at(i));
    return component;
}

void TLanguage::apply(const QString &path, const QString &value) const
{
    // An empty value means the file had no entry for the path, so the control keeps the text it
    // already has.
    if (value.isEmpty())
        return;
    const QStringList parts = partsOf(path);
    if (QObject *component = componentOf(parts)) {
        if (const Setter set = setterFor(component, parts.last(), m_separator))
            set(value);
    }
}
