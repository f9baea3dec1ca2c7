#include "foundation/MenuNode.h"

void MenuNode::PlayOpen() {}
void MenuNode::Prepare(bool enlarge) { (void)enlarge; }
void MenuNode::Prepare() {}
void MenuNode::PlayClose(bool removeFromHistory) { (void)removeFromHistory; }
