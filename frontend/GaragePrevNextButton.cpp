/*
 * Steps the garage to the next or previous car, doing nothing without a garage.
 */
#include "frontend/GaragePrevNextButton.h"

#include "frontend/GarageBase.h"

void GaragePrevNextButton::OnClick() {
    GarageBase* garage = GarageBase::Instance;
    if (!garage) return;
    if (action == GarageButtonAction::Next) garage->NextVehicle();
    else garage->PrevVehicle();
}
