#pragma once

#include "sync/fAstaDM.h"

// The link's questions asked through the Dialogs seam: error boxes with Yes
// and No, and the input box.
class DialogsLinkQuestions final : public LinkQuestions
{
public:
    bool askYesNo(const QString &text) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initial) override;
};
