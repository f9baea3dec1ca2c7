#pragma once

/// Statistics of the player (the race count so far).
struct UserStatics {
    int totalPlayed = 0;
};
