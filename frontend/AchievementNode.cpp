/*
 * Shows one achievement in a list row: its completed flag decides the opacity, the icons and which
 * description is used, and parts that are not set are skipped.
 */
#include "frontend/AchievementNode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Widget.h"
#include "foundation/Achievement.h"
#include "frontend/MenuPicture.h"

Widget* AchievementNode::self() {
    // Cached once found; while there is none, each call looks again.
    if (!m_self) m_self = GetComponent<Widget>();
    return m_self;
}

void AchievementNode::Set(const Achievement& achievement) {
    const bool done = achievement.completed;
    if (title) title->setText(achievement.title);
    if (Widget* w = self()) w->setAlpha(done ? 1.0f : kNotCompletedAlpha);
    // Both icons are set for either state, so Set can be called again on the same row.
    if (lockedIcon) lockedIcon->SetActive(!done);
    if (completedIcon) completedIcon->SetActive(done);
    if (description) description->setText(done ? achievement.description : achievement.unachievedDescription);
    if (icon) MenuPicture::Apply(icon, achievement.atlas, achievement.spritename);
}
