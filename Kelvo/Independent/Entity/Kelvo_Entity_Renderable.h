#pragma once
// The base of every client entity that is drawn. It keeps the position, orientation, velocity and
// angular velocity last reported by the server twin (ProcessNewPositionAndOrientationData), tracks
// whether the entity moves, and manages its membership of the renderable list that the entity system
// draws every frame: an invisible renderable is off that list and not drawn, while line-of-sight
// searches walk the registry of all renderables and still reach it.
//
// Three flags make a renderable invisible (general, by its physical flag, by a cutscene); it is
// invisible while any is set. With m_bRemoveFromRenderableListIfInvisible clear the flags are only
// recorded.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Quat;

class Kelvo_Entity_Renderable : public Kelvo_Entity_Client
{
public:
	// m_ucFlags, from the top bit.
	static constexpr u8 FLAG_IGNORE_VISIBILITY_CHECKS = 0x80;
	static constexpr u8 FLAG_IS_ENTITY_CURRENTLY_MOVING = 0x40;
	static constexpr u8 FLAG_ENTITY_ALWAYS_MOVES = 0x20;
	static constexpr u8 FLAG_REMOVE_FROM_RENDERABLE_LIST_IF_INVISIBLE = 0x10;
	// m_ucInvisibleFlags: its top three bits.
	static constexpr u8 INVISIBLE_GENERAL = 0x80;
	static constexpr u8 INVISIBLE_BY_PHYSICAL_FLAG = 0x40;
	static constexpr u8 INVISIBLE_BY_CUTSCENE = 0x20;
	// |q . c| below this: the reported orientation differs from the current one.
	static constexpr f32 SAME_ORIENTATION_DOT = 0.9999989867f;

	// Takes the pending client GUID; at the origin, unturned, still, visible and on both lists.
	Kelvo_Entity_Renderable();
	// The same with the GUID given.
	explicit Kelvo_Entity_Renderable(u32 uGuid);
	~Kelvo_Entity_Renderable() override;

	virtual const Kelvo_Vector_3& GetCurrentPosition() const { return m_xCurrentPosition; }
	virtual const Kelvo_Matrix_3x3& GetCurrentOrientation() const { return m_xCurrentOrientation; }
	virtual void GetCurrentVelocity(Kelvo_Vector_3& rxOut) const { rxOut = m_xCurrentVelocity; }
	// Sets position and orientation and stops the entity; its angular velocity and the last time
	// stamp stay.
	virtual void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation);
	virtual void OnVisibilityChanged() {}
	virtual void RenderShadow() {}
	virtual void Render() = 0;
	// No hit.
	virtual bool LOSTest(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput);
	// Told when a report changes whether the entity moves. The base stores nothing, so each report
	// that disagrees with the stored state tells it again.
	virtual void SetEntityCurrentlyMoving(bool) {}

	// Applies a position report of the server twin (q a unit quaternion) at the server's time stamp
	// and estimates the velocities from it and the report before.
	void ProcessNewPositionAndOrientationData(const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation,
											  f32 fTimestamp);

	void SetInvisibleByPhysicalFlag(bool bInvisible) { SetInvisibleFlag(INVISIBLE_BY_PHYSICAL_FLAG, bInvisible); }
	void SetInvisibleByCutscene(bool bInvisible) { SetInvisibleFlag(INVISIBLE_BY_CUTSCENE, bInvisible); }
	bool IsInvisible() const { return m_ucInvisibleFlags != 0; }
	bool IsEntityCurrentlyMoving() const { return (m_ucFlags & FLAG_IS_ENTITY_CURRENTLY_MOVING) != 0; }
	// An entity that always moves is treated as moving whether or not its place changed.
	void SetEntityAlwaysMoves(bool bAlways) { SetFlag(FLAG_ENTITY_ALWAYS_MOVES, bAlways); }
	bool IsEntityAlwaysMoving() const { return (m_ucFlags & FLAG_ENTITY_ALWAYS_MOVES) != 0; }
	const Kelvo_Euler_3& GetCurrentAngularVelocity() const { return m_xCurrentAngularVelocity; }
	f32 GetLastReportedServerTimestamp() const { return m_fLastReportedServerTimestamp; }

	// The live renderable with the GUID: none for an unknown GUID or an entity ready to be destroyed.
	static Kelvo_Entity_Renderable* FindEntity(u32 uGuid);

	static Kelvo_Combined_List<Kelvo_Entity_Renderable> s_xList;
	static Kelvo_Classified_List<Kelvo_Entity_Renderable> s_xRenderableList;

protected:
	void SetFlag(u8 ucFlag, bool bSet) { m_ucFlags = bSet ? u8(m_ucFlags | ucFlag) : u8(m_ucFlags & ~ucFlag); }
	bool IsOffRenderableList() const
	{
		return IsInvisible() && (m_ucFlags & FLAG_REMOVE_FROM_RENDERABLE_LIST_IF_INVISIBLE) != 0;
	}

	f32 m_fLastReportedServerTimestamp;
	Kelvo_Euler_3 m_xCurrentAngularVelocity;
	Kelvo_Vector_3 m_xCurrentPosition;
	Kelvo_Matrix_3x3 m_xCurrentOrientation;
	Kelvo_Vector_3 m_xCurrentVelocity;
	u8 m_ucFlags;
	u8 m_ucInvisibleFlags;

private:
	void Initialise();
	void SetInvisibleFlag(u8 ucFlag, bool bInvisible);
};
