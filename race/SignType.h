#pragma once

/// The corner signs of a track.
enum class SignType { EasyLeft = 0, MediumLeft, HardLeft, EasyRight, MediumRight, HardRight, Jump, Caution };
