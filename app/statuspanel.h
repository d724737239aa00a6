#ifndef STATUSPANEL_H
#define STATUSPANEL_H

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;

// The strip in the main window's status bar: the run tab's data rate, the optic-data,
// warnings and failures icons (the last two open their overlays when clicked), a status text
// and a progress bar. It shows what it is told; its only logic turns an icon click into a signal.
class StatusPanel : public QWidget
{
    Q_OBJECT
public:
    explicit StatusPanel(QWidget *parent = nullptr);
    ~StatusPanel() override;

    QLabel *infoLabel() const { return m_infoLabel; }
    QLabel *opticDataLabel() const { return m_opticDataLabel; }
    QLabel *warningsLabel() const { return m_warningsLabel; }
    QLabel *failuresLabel() const { return m_failuresLabel; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QProgressBar *progressBar() const { return m_progressBar; }

signals:
    void showWarnings();
    void showFailures();

public slots:
    void showWarningsIcon(bool b);
    void showFailuresIcon(bool b);
    void enableWarningsIcon(bool b);
    void enableFailuresIcon(bool b);
    void setInfo(const QString &text);
    void setStatus(const QString &text);
    void setProgress(int value, int maximum);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QHBoxLayout *m_layout;
    QLabel *m_infoLabel;
    QLabel *m_opticDataLabel;
    QLabel *m_warningsLabel;
    QLabel *m_failuresLabel;
    QLabel *m_statusLabel;
    QProgressBar *m_progressBar;
};

#endif
