/*
 * Reduces an orientation matrix to one heading by converting it to Euler angles and keeping y.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Msg_HandOfZantor.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"

f32 Vand_HandOfZantor_ClientToServer_Message::YawOf(const Kelvo_Matrix_3x3& xOrientation)
{
	Kelvo_Euler_3 xEuler;
	xEuler.FromMatrix(xOrientation);
	return xEuler.y;
}
