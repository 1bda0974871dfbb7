#pragma once
// The path element: an invisible carrier that moves the objects it holds along a sampled curve. A
// path value from 0 to 1 picks a point on the curve (below 0 the first sample, 1 or more the last,
// linear between), which is added to the path's own local position, so that every child's world
// position follows. The slider widget sets the path value from its own value.
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"

class Kelvo_GUIMenu_Element_Path : public Kelvo_GUIMenu_Element_Base
{
public:
	Kelvo_GUIMenu_Element_Path() { m_uType = KELVO_GUIMENU_TYPE_ELEMENT_PATH; }
	~Kelvo_GUIMenu_Element_Path() override { delete m_pxPath; }

	// Draws every child with the same state, whether the path is hidden or not.
	void Render(u32 uStateMask) override;
	// Draws nothing of its own.
	void Render(u32, f32, f32, f32, f32) override {}
	// Updates the children; no display conditions of its own.
	void Update(f32 fDeltaTime) override;
	// The element base copy, a deep copy of the curve and the path value.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	// The local position plus the curve point at the path value.
	Kelvo_Vector_3 GetLocalPos() const override;
	Kelvo_Vector_3 GetNonAnimatedLocalPos() const override { return m_xLocalPos; }
	void SetLocalPos(f32 fX, f32 fY, f32 fZ) override { Kelvo_GUIMenu_Element_Base::SetLocalPos(fX, fY, fZ); }
	void SetLocalPos(Kelvo_Vector_3& rxPos) override { SetLocalPos(rxPos.x, rxPos.y, rxPos.z); }
	void SetLocalPos(Kelvo_Vector_3* pxPos) override { SetLocalPos(pxPos->x, pxPos->y, pxPos->z); }
	// Version 0. False (with a load-log line) for a curve without samples, a count past the chunk or a
	// record cut short.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;

	// Stores the value, then every child recomputes its world position, in child order.
	void SetCurrentPathValue(f32 fValue);
	f32 GetCurrentPathValue() const { return m_fPosition; }
	// The curve point at a path value; (0, 0, 0) without a curve.
	Kelvo_Vector_3 GetPathPoint(f32 fValue) const;

	Kelvo_Graph<Kelvo_Vector_3>* m_pxPath = nullptr; // owned
	f32 m_fPosition = 0.0f;

private:
	// A new curve of uSamples over the domain 0 to 1 (none for 0).
	void NewCurve(u32 uSamples);
	bool SkipCurveWords(Kelvo_Chunk_Stream& rxStream);
};
