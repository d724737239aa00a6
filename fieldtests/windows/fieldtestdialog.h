#pragma once

#include "widgets/infodialog.h"

// What the field-test windows share: the result signal of the windows the menu commands open,
// and Escape closing the window as its close button does, so that the window's own closing
// steps (stopping a test, a picture, ending a collection) always run.
class FieldTestDialog : public InfoDialog
{
    Q_OBJECT
public:
    explicit FieldTestDialog(QWidget *parent = nullptr);

public slots:
    void reject() override;

protected:
    // A window's own closeEvent does its steps, then calls this one.
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};
