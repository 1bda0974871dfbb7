#pragma once
// The animated models of the end-to-end frames, as the model-mesh writer writes them: a rigid model of
// a body (bone 0) and an arm (bone 1) reaching along +x, and a flat bar skin 1.6 high facing the
// camera on two bones.
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"

// A turn about z: x goes towards y.
Kelvo_Matrix_3x3 Test_TurnZ(f32 fAngle);
// A box as one more strip of the mesh's vertices, each of the colour given (RGBA).
void Test_AddBoxStrip(Tool_ModelMeshWriter::Hierarchy& rxMesh, s32 iMaterial, const Kelvo_Bounding_Box& rxBox, u32 uColour);
// The body a box 0.6 across, the arm a bar 0.9 long; both in the material given.
Tool_ModelMeshWriter::Hierarchy Test_RigidModel(u32 uHash, u32 uFlags, s32 iMaterial, u32 uBodyColour, u32 uArmColour);
// The bar's bottom on bone 0 and its top on bone 1 (both at rest at the bar's foot): of its nine rows
// of two vertices, the bottom three follow bone 0, the top three bone 1 and the three between share
// 128 to 127. One strip, row by row.
Tool_ModelMeshWriter::Skin Test_BarSkin(u32 uHash, s32 iMaterial);

// The skin records of two rigid models and the bar skin (18 vertices): each two bones at rest at the
// origin, unturned, and a box around the bar.
struct Test_ModelSkins
{
	Test_ModelSkins(u32 uRigid5, u32 uRigid6, u32 uSkin);

	Kelvo_Hierarchy_Skin m_xRigid5, m_xRigid6, m_xSkin;
};
