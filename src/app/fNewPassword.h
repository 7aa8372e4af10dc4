#pragma once

#include "widgets/Screen.h"

class QLineEdit;

// Asks for a new password, typed twice unseen. OK closes the dialog only
// when both are the same and not blank.
class TfrmNewPassword final : public Screen
{
    Q_OBJECT

public:
    explicit TfrmNewPassword(QWidget *parent = nullptr);

    QString password() const;
    void accept() override;

private:

    QLineEdit *edtNewPassword;
    QLineEdit *edtConfirmPassword;
};
