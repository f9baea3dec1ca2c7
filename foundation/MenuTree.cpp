#include "foundation/MenuTree.h"

#include "engine/core/GameObject.h"

void MenuTree::Open(bool kucult) {
    lastKucult_ = kucult;
    gameObject()->SetActive(true);
}

void MenuTree::Close(bool kucult) {
    lastKucult_ = kucult;
    gameObject()->SetActive(false);
}

bool MenuTree::isOpen() const { return gameObject()->activeSelf(); }
