#pragma once
// A legacy object that never moves.
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamic_Object.h"

class Kelvo_Dynamic_StaticObject : public Kelvo_Dynamic_Object
{
};
