#ifndef RUNVISTREL3DMODELSTANDIN_H
#define RUNVISTREL3DMODELSTANDIN_H

#include <QWidget>

// View 0 of the run tab where the display gives no OpenGL context: the view's place, tile
// and state are kept, framed like the panels and named at any size, so the operator sees
// where the model would be and why it is not.
class RunVistrel3DModelStandIn : public QWidget
{
    Q_OBJECT
public:
    explicit RunVistrel3DModelStandIn(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // RUNVISTREL3DMODELSTANDIN_H
