#include "widgets/prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace {
Prompts g_default;
Prompts *g_current = nullptr;
}

Prompts::~Prompts() = default;

Prompts *Prompts::instance()
{
    return g_current ? g_current : &g_default;
}

void Prompts::setInstance(Prompts *prompts)
{
    g_current = prompts;
}

namespace {

// The one suffix a filter's patterns name ("File of parameters (*.prm)" names "prm"); empty
// when they name none, several, or any file.
QString defaultSuffixOf(const QString &filter)
{
    QStringList patterns;
    static const QRegularExpression kInParentheses(QStringLiteral("\\(([^)]*)\\)"));
    auto it = kInParentheses.globalMatch(filter);
    while (it.hasNext())
        patterns << it.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (patterns.isEmpty())
        patterns = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QRegularExpression kOneSuffix(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
    const QRegularExpressionMatch m =
        patterns.size() == 1 ? kOneSuffix.match(patterns.first()) : QRegularExpressionMatch();
    return m.hasMatch() ? m.captured(1) : QString();
}

// A name ending in dots ("day1.") has no suffix: it is the name without the dots. A name of
// dots alone ("..") is a folder's and stays as it is.
QString withoutTrailingDots(const QString &fileName)
{
    int n = int(fileName.size());
    while (n > 0 && fileName.at(n - 1) == QLatin1Char('.'))
        --n;
    if (n == 0 || fileName.at(n - 1) == QLatin1Char('/') || fileName.at(n - 1) == QLatin1Char('\\'))
        return fileName;
    return fileName.left(n);
}

QString withDefaultSuffix(const QString &fileName, const QString &filter)
{
    const QString suffix = defaultSuffixOf(filter);
    if (fileName.isEmpty() || suffix.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    const QString stem = withoutTrailingDots(fileName);
    return stem == fileName && fileName.endsWith(QLatin1Char('.')) ? fileName : stem + QLatin1Char('.') + suffix;
}

// Qt's dialog adds its default suffix only to a name without a dot, and so asks about "day1."
// while "day1.prm" is written. Taking the dots off before the dialog judges the name makes it
// ask about the file that is written.
class SaveFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !defaultSuffix().isEmpty()) {
            const QString stem = withoutTrailingDots(files.first());
            if (stem != files.first()) {
                // The name box is what the dialog judges; while it has the focus, selectFile()
                // leaves it as typed.
                auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                const QString typed = edit ? edit->text() : QString();
                if (edit && withoutTrailingDots(typed) != typed)
                    edit->setText(withoutTrailingDots(typed));
                else
                    selectFile(stem);
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

QString Prompts::getSaveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter)
{
    return withDefaultSuffix(askSaveFileName(parent, caption, path, filter), filter);
}

QString Prompts::askSaveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter)
{
    // The dialog adds the filter's one suffix itself, so that it asks before replacing the file
    // that will be written: "day1" typed where "day1.prm" lies is a question, not a silent loss.
    SaveFileDialog dialog(parent, caption, path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffixOf(filter));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString Prompts::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList Prompts::getOpenFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                      const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString Prompts::getExistingDirectory(QWidget *parent, const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QAbstractButton *Prompts::execMessageBox(QMessageBox *box)
{
    box->exec();
    return box->clickedButton();
}

int Prompts::execDialog(QDialog *dialog)
{
    return dialog->exec();
}
