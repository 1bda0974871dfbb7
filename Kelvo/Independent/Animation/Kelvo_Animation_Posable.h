#pragma once
// A model whose blended pose is bent after every fresh full-skeleton blend so that the upper body and
// the head turn towards a requested direction: the hip orientation turns the spine, the head
// orientation the head (x pitch, y yaw, radians; z unused). The owner writes both between frames.
//
// The engine's pass is driven by seven bone indices the kind answers (root, pelvis, turret, first and
// second spine bone (-1 for none), neck, head): each spine bone takes a share of the hip turn (0.1,
// 0.3, 0.6; without a second spine bone the spine turns by 0.4 of it), the head the whole head turn,
// each about the model's axes seen from the bone. Only the quaternions change.
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"

class Kelvo_Animation_Posable : public Kelvo_Animation
{
public:
	static constexpr int kiNumPosableBones = 7;

	explicit Kelvo_Animation_Posable(u32 uHashSkin);

	void ResetAllOrientations();
	const Kelvo_Euler_3& GetHipOrient() const { return m_xHipOrient; }
	const Kelvo_Euler_3& GetHeadOrient() const { return m_xHeadOrient; }
	// The base copy; the orientations too from a posable source.
	void Copy(const Kelvo_Animation* pxSrcAnim, bool bCopySkin, bool bUnused, bool bCopyAttachments) override;
	// The seven bone indices of the engine's pass, or null for none.
	virtual const s32* GetPosableBoneIndexArray() const = 0;

	// The conjugate (the inverse of a unit quaternion), and q1 times the inverse of q2.
	static Kelvo_Quat Kelvo_Quat_Invert(const Kelvo_Quat& q) { return q.Conjugate(); }
	static Kelvo_Quat Kelvo_Quat_MultiplyByInverse(const Kelvo_Quat& q1, const Kelvo_Quat& q2) { return q1 * q2.Conjugate(); }
	// The rotation by the angle about the axis as given (not normalised).
	static Kelvo_Quat Rotation(f32 fAngle, const Kelvo_Vector_3& xAxis);
	// Turns the bone's rotation by the angle about the axis taken into the bone's frame through xOri.
	static void TurnAbout(Kelvo_Quat& rxBone, const Kelvo_Quat& xOri, const Kelvo_Vector_3& xAxis, f32 fAngle);

	Kelvo_Euler_3 m_xHipOrient = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
	Kelvo_Euler_3 m_xHeadOrient = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);

protected:
	void UpdatePosableBones() override;
};
