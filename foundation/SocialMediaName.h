#pragma once

/// Which sign-in service a login event is about.
enum class SocialMediaName { GameServices = 0, Code = 1 };
