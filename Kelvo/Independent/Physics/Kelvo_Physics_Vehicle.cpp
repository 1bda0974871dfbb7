#include "Kelvo/Independent/Physics/Kelvo_Physics_Vehicle.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"

// Built by this unit's static initialiser; the list frees its buckets at exit.
Kelvo_Hashed_List<Kelvo_Physics_Vehicle> Kelvo_Physics_Vehicle::s_xVehicleList(Kelvo_Physics_Vehicle::kuHashSize);

void Kelvo_Physics_Vehicle::UpdateAll()
{
	for (Kelvo_Hashed_List_It<Kelvo_Physics_Vehicle> xIt(s_xVehicleList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->Update();
}
