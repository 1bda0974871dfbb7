#pragma once
// The client half of a debug waypoint trigger: draws the waypoint's shape at its place while
// "Kelvo.DebugWaypointTriggers.RenderShapes" is on (registered by the first one made), the waypoint
// is active and the camera is not cut off from it. Its server twin makes it (with no GUID of its own,
// so it has 999) and moves it every frame; each tells the other when it goes.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

class Kelvo_ServerEntity_DebugWaypointTrigger;

class Kelvo_ClientEntity_DebugWaypointTrigger : public Kelvo_Entity_Renderable
{
public:
	static constexpr u16 CLASSIFICATION = 70;
	// Set in the shape instance's render flags when the shape is bound.
	static constexpr u32 kuShapeFlags = Kelvo_Shape_Instance::kuFlagNoShadow;

	Kelvo_ClientEntity_DebugWaypointTrigger(Kelvo_ServerEntity_DebugWaypointTrigger* pxServer, const Kelvo_Vector_3& xPosition,
											const Kelvo_Matrix_3x3& xOrientation);
	// Tells the server twin.
	~Kelvo_ClientEntity_DebugWaypointTrigger() override;

	void SetPositionAndOrientation(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation);
	// Binds the shape the first time, then draws it while shown and the server twin is active.
	void Render() override;
	// The server twin is gone (it is destroying this entity).
	void ServerDestroyed() { m_pxServerEntity = nullptr; }

	Kelvo_Shape_Instance m_xShapeInstance;
	bool m_bHidden = false;
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Matrix_3x3 m_xOrientation;
	bool m_bSetShape = false;

	static bool s_bRenderShapes;

private:
	Kelvo_ServerEntity_DebugWaypointTrigger* m_pxServerEntity; // not owned
};
