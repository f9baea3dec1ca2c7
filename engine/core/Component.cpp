/*
 * Answers name, tag and destroy queries through the owning object; name_ serves only while the
 * component is unattached.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : name_; }

void Component::setName(const std::string& n) {
    if (gameObject_) gameObject_->setName(n);
    else name_ = n;
}

// Needs an attached component: unlike name(), it has no fallback.
const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isDestroying() const { return destroyMarked_ || (gameObject_ && gameObject_->isDestroying()); }
