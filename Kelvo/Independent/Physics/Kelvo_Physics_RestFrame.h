#pragma once
// A moving reference frame owned by a body (its parent) so that what rests on the parent moves with
// it: a lift carries whoever stands on it. Each step UpdateAll records how every parent moved over
// the previous step; a body linked to the frame is carried by that same rigid motion when it is next
// moved, and unlinked until the contacts link it again, so riders follow with one step's lag.
//
// Frames are heap records on one list, newest first. An owner gives its frame up with Destroy; the
// frame keeps its last motion while bodies are still linked, and UpdateAll frees it once none is.
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"

class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_RestFrame
{
public:
	Kelvo_AMatrix3x3 m_xLastOrientationTransposed;
	Kelvo_AMatrix3x3 m_xOrientation;
	Kelvo_AVector3 m_xPosition;								 // the parent's centre of mass when last recorded
	Kelvo_AVector3 m_xLastPosition;							 // one step before
	const Kelvo_Physics_RigidBodyInstance* m_pxParentObject; // null once given up
	u32 m_uReferenceCount;
	Kelvo_Physics_RestFrame* m_pxNext;

	static void Initialise();
	// Frees every frame. The bodies are discarded before this, so none keeps a pointer to one.
	static void Reset();
	static void Shutdown();
	// Once per step, before the bodies move: records each parent's motion, and frees the frames given
	// up that no body rides any more.
	static void UpdateAll();
	// A frame at the parent's present pose (no motion yet), or null when memory runs out.
	static Kelvo_Physics_RestFrame* Create(const Kelvo_Physics_RigidBodyInstance* pxParent);
	// The owner gives the frame up; null is ignored.
	static void Destroy(Kelvo_Physics_RestFrame* pxRestFrame);

	void Link() { ++m_uReferenceCount; }
	void Unlink()
	{
		if (m_uReferenceCount != 0)
			--m_uReferenceCount;
	}
	// Apply the parent's last motion: a point is expressed in the parent's previous frame and put
	// back in its present one; an orientation is turned by the parent's last rotation.
	void TransformPosition(Kelvo_AVector3& rxPosition) const;
	void TransformOrientation(Kelvo_AMatrix3x3& rxOrientation) const;

	static Kelvo_Physics_RestFrame* s_pxHeadOfList;

private:
	void Record();
};
