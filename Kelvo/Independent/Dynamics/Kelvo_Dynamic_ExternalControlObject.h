#pragma once
// A legacy object moved only by its owner.
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamic_Object.h"

class Kelvo_Dynamic_ExternalControlObject : public Kelvo_Dynamic_Object
{
};
