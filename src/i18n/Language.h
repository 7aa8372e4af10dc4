#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// Replaces the texts of a screen's controls with those of a language file.
// Each entry of Properties is a path "Screen.Component.Property": the first
// part names a window of the application, each further part but the last a
// component somewhere inside the previous one, and the last part a property
// of the component reached. Names match without regard to case. The
// language file holds one section, "Translations", keyed by those paths.
class TLanguage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LanguageFile READ languageFile WRITE setLanguageFile)
    Q_PROPERTY(QStringList Properties READ properties WRITE setProperties)
    Q_PROPERTY(QString Separator READ separator WRITE setSeparator)

public:
    // The screen carries the component; a path naming the screen starts at
    // it rather than at another window of the same name.
    TLanguage(QWidget *screen, const QStringList &properties);

    QString languageFile() const { return m_languageFile; }
    void setLanguageFile(const QString &fileName) { m_languageFile = fileName; }
    QStringList properties() const { return m_properties; }
    void setProperties(const QStringList &paths) { m_properties = paths; }
    QString separator() const { return m_separator; }
    // An empty or blank separator is ",".
    void setSeparator(const QString &separator);

    // Applies the language file to every path of Properties. A file that
    // does not exist reads as empty and changes nothing; paths naming a
    // missing component or property are skipped. A value for a whole-number
    // property that is not a whole number raises AppError.
    void Translate();

    // The paths of Properties that name no component or no property that a
    // value could be given to; a screen's list is checked against its controls.
    QStringList unresolvedPaths() const;

    // The items of a list value: cut at each separator with blanks removed;
    // what is left after the last separator is an item only when not blank.
    static QStringList splitItems(const QString &value, const QString &separator);

    // The file of a language chosen in the options, beside the program.
    static QString fileOfLanguage(const QString &language);
    // Gives a screen its component, Language1, with the screen's list and
    // translates the screen when a language other than English is chosen:
    // the screen's first step once its controls are made.
    static void translateScreen(QWidget *screen, const QStringList &properties);

private:
    QObject *componentOf(const QStringList &parts) const;
    void apply(const QString &path, const QString &value) const;

    QWidget *m_screen;
    QString m_languageFile;
    QStringList m_properties;
    QString m_separator = QStringLiteral(",");
};
