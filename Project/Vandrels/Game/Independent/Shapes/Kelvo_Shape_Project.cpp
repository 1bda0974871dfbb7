// The game's shape hook: shapes draw as the platform draws them.
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"

void Kelvo_Shape::Project_Render(const Kelvo_Shape_Instance* pxInstance, unsigned int uColour, unsigned int uCamVisFlags) const
{
	Platform_Render(pxInstance, uColour, uCamVisFlags);
}
