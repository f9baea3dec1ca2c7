/*
 * Set fills the badge from a licence, and ShowRequiredMsg later builds its banner from what the
 * badge shows.
 */
#include "frontend/LicenseUIObj.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/License.h"
#include "frontend/MenuPicture.h"
#include "frontend/TopMsgUI.h"

void LicenseUIObj::Set(const License& l) {
    if (licenseName) licenseName->setText(l.licenseName);
    if (licenseBg) {
        MenuPicture::Apply(licenseBg, l.atlas, l.spritename);
        licenseBg->setColor(l.iconColor);
    }
}

void LicenseUIObj::ShowRequiredMsg() {
    if (!TopMsgUI::Instance) return;
    // The name is read back from the label because the licence itself is not kept, so Set must
    // have run first. Without a label the name is empty.
    const std::string name = licenseName ? licenseName->text() : std::string();
    TopMsgUI::Instance->Message(TopMsgType::Error, "WARNING", "License %rep_me0% required.", name, true);
}
