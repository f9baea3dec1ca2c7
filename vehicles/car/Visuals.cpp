#include "vehicles/car/Visuals.h"

#include "engine/physics/Collision.h"

namespace CarModules {

void Visuals::Scraping(const Collision& collision) {
    ++scrapeCount;
    if (collision.contactCount() > 0) lastScrapePoint = collision.GetContact(0).point;
}

}  // namespace CarModules
