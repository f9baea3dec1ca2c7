#include "foundation/MenuTree.h"

#include "engine/core/GameObject.h"

void MenuTree::Open(bool kucult, MenuNode* _node) {
    (void)_node;
    lastKucult_ = kucult;
    gameObject()->SetActive(true);
}

void MenuTree::Close(bool kucult, MenuNode* _node) {
    (void)_node;
    lastKucult_ = kucult;
    gameObject()->SetActive(false);
}

void MenuTree::Deactivate() { gameObject()->SetActive(false); }
void MenuTree::ClearNodes() { effectObjs.clear(); }
void MenuTree::AddEffectObj(MenuNode* node) { (void)node; }
void MenuTree::RemoveEffectObj(MenuNode* node) { (void)node; }
bool MenuTree::isOpen() const { return gameObject()->activeSelf(); }
