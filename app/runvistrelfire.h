#ifndef RUNVISTRELFIRE_H
#define RUNVISTRELFIRE_H

#include "decoding/p_firerecord.h"

#include <QPointer>
#include <QWidget>

class FontScaler;
class PKernel;
class QPaintDevice;

// One snapshot's card: the measured heading, pitch and roll, the targets given, and the system
// and magnetic headings, painted from the card's own copy of the snapshot record on an
// 863 x 436 canvas that keeps its proportions.
class RunVistrelFire : public QWidget
{
    Q_OBJECT
public:
    RunVistrelFire(const P_FireRecord &record, PKernel *kernel, QWidget *parent = nullptr);

    const P_FireRecord &record() const { return m_record; }
    // The card painted onto a device, framed to the card's own size.
    void draw(QPaintDevice *device);
    // The picture "<data folder>fire-<time>-no-<number>.jpg" of the card, while recording is
    // allowed; false when nothing was written.
    bool save();
    // The picture's file name for the card's record.
    QString pictureFileName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    P_FireRecord m_record;
    PKernel *m_kernel;
    QPointer<FontScaler> m_fontScaler;
};

#endif // RUNVISTRELFIRE_H
