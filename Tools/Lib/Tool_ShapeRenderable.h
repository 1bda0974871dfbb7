#pragma once
// A renderable that shows one placed shape instance, for the test levels and benchmarks that stand
// shapes in a world before the game's objects place them. It files itself under a classification of
// its own (unclassified entities are never drawn) and works out its module list where it stands.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

class Tool_ShapeRenderable : public Kelvo_Entity_Renderable
{
public:
	static constexpr u16 kusClassification = 0x7FF0;

	Tool_ShapeRenderable(u32 uGuid, u32 uShapeHash, const Kelvo_Vector_3& xPos) : Kelvo_Entity_Renderable(uGuid)
	{
		Classification = kusClassification;
		m_xInstance.SetShape(uShapeHash);
		Kelvo_Matrix_3x3 xOri;
		xOri.Identity();
		m_xInstance.SetNewPosAndOri(xPos, xOri);
		m_xInstance.CalculateModuleList();
	}
	void Render() override { m_xInstance.Render(0); }

	Kelvo_Shape_Instance m_xInstance;
};
