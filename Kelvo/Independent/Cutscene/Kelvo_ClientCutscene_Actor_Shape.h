#pragma once
// The shape actor the factory builds: it binds its shape at every start and draws it where the last
// update put it (far away until an update has, and always without tracks).
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Shape.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

class Kelvo_ClientCutscene_Actor_Shape : public Kelvo_Cutscene_Actor_Shape
{
public:
	explicit Kelvo_ClientCutscene_Actor_Shape(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Actor_Shape(pxCutscene) {}
	~Kelvo_ClientCutscene_Actor_Shape() override = default;

	void Initialise() override;
	void Render() override;
	void RenderShadow() override;

	Kelvo_Shape_Instance m_xShapeInstance;
};
