/*
 * Records boxes for the debug overlay and draws them. Both ways of creating one end in the shared
 * create-or-refresh procedure, which is handed one callback to overwrite an existing entry's
 * geometry and another to build a new entry. The rotation is stored as a quaternion and turned
 * into a matrix at drawing time.
 */
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Box.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Create.h"

Vand_DebugInfo_Box::Vand_DebugInfo_Box(const Kelvo_OrientedVolume& xOBB, const Kelvo_Vector_3& xPosition,
									   const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID)
	: Vand_DebugInfo(uID, INFO_TYPE_BOX, fRenderTime, xColour), m_xOBB(xOBB), m_xPosition(xPosition)
{
}

Vand_DebugInfo_Box* Vand_DebugInfo_Box::Create(const Kelvo_OrientedVolume& xOBB, const Kelvo_Vector_3& xPosition,
											   const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID)
{
	return Vand_DebugInfo_CreateOrRefresh<Vand_DebugInfo_Box>(
		Vand_DebugInfo_System::s_bRenderingEnabled, uID, INFO_TYPE_BOX, fRenderTime, xColour,
		[&](Vand_DebugInfo_Box& rxBox) {
			// Geometry alone is replaced here, because the shared procedure sets the time and the
			// colour itself.
			rxBox.m_xOBB = xOBB;
			rxBox.m_xPosition = xPosition;
		},
		[&] { return new (std::nothrow) Vand_DebugInfo_Box(xOBB, xPosition, xColour, fRenderTime, uID); });
}

Vand_DebugInfo_Box* Vand_DebugInfo_Box::Create(const Kelvo_Bounding_Box& xBox, const Kelvo_Vector_3& xPosition,
											   const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID)
{
	Kelvo_OrientedVolume xOBB;
	xOBB.m_xBox = xBox;
	// The identity quaternion leaves the box parallel to the world axes.
	xOBB.m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	return Create(xOBB, xPosition, xColour, fRenderTime, uID);
}

void Vand_DebugInfo_Box::Render()
{
	// The conversion holds for a unit quaternion. With (0, 0, 0, 1) the products vanish and the
	// identity matrix results.
	const Kelvo_Quat& q = m_xOBB.m_xOrient;
	const Kelvo_Matrix_3x3 xRotation(1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y - q.w * q.z),
									 2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.x * q.y + q.w * q.z),
									 1.0f - 2.0f * (q.x * q.x + q.z * q.z), 2.0f * (q.y * q.z - q.w * q.x),
									 2.0f * (q.x * q.z - q.w * q.y), 2.0f * (q.y * q.z + q.w * q.x),
									 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
	Kelvo_Render::RenderBB(m_xOBB.m_xBox, m_xPosition, xRotation, GetColourWord());
}
