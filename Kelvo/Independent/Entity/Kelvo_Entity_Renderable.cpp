/*
 * Turns the server's position reports into the pose and estimated velocities of a drawn entity,
 * and decides whether the entity is on the draw list. Construction files it in the registry and on
 * the draw list. Each report is compared with the stored pose and time stamp and then overwrites
 * them, which makes it the basis for the next report. The invisibility flags count as one combined
 * state, and only a change of that state touches the draw list.
 */
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

Kelvo_Combined_List<Kelvo_Entity_Renderable> Kelvo_Entity_Renderable::s_xList(Kelvo_Entity_Client::HASH_SIZE);
Kelvo_Classified_List<Kelvo_Entity_Renderable> Kelvo_Entity_Renderable::s_xRenderableList;

Kelvo_Entity_Renderable::Kelvo_Entity_Renderable() { Initialise(); }

Kelvo_Entity_Renderable::Kelvo_Entity_Renderable(u32 uGuid) : Kelvo_Entity_Client(uGuid) { Initialise(); }

void Kelvo_Entity_Renderable::Initialise()
{
	m_fLastReportedServerTimestamp = 0.0f;
	m_xCurrentAngularVelocity = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
	m_xCurrentPosition.Set(0.0f, 0.0f, 0.0f);
	m_xCurrentVelocity.Set(0.0f, 0.0f, 0.0f);
	// Moving is the starting state, so a first report that finds the entity unmoved tells
	// SetEntityCurrentlyMoving(false), unless the entity always moves.
	m_ucFlags = FLAG_IS_ENTITY_CURRENTLY_MOVING | FLAG_REMOVE_FROM_RENDERABLE_LIST_IF_INVISIBLE;
	m_ucInvisibleFlags = 0;
	m_xCurrentOrientation.Identity();
	s_xList.Add(this);
	s_xRenderableList.Add(this);
}

Kelvo_Entity_Renderable* Kelvo_Entity_Renderable::FindEntity(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Kelvo_Entity_Renderable& rx) { return !rx.IsReadyToBeDestroyed(); });
}

Kelvo_Entity_Renderable::~Kelvo_Entity_Renderable()
{
	s_xList.Remove(this);
	// An entity that is off the list was taken off by SetInvisibleFlag already.
	if (!IsOffRenderableList())
		s_xRenderableList.Remove(this);
}

void Kelvo_Entity_Renderable::TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	m_xCurrentPosition = xPosition;
	m_xCurrentOrientation = xOrientation;
	m_xCurrentVelocity.Set(0.0f, 0.0f, 0.0f);
}

bool Kelvo_Entity_Renderable::LOSTest(const Kelvo_LOS_InputData*, Kelvo_LOS_OutputData*) { return false; }

namespace
{
// The angles of a unit quaternion: x from asin (held at +-pi/2 at the poles), y and z from atan2.
Kelvo_Euler_3 AnglesOf(const Kelvo_Quat& q)
{
	const f32 fSinX = 2.0f * (q.w * q.x - q.y * q.z);
	const f32 fHalfPi = 1.5707964f;
	// Rounding can carry the sine slightly past 1 or -1, where asin would give NaN.
	const f32 fX = fSinX <= -1.0f ? -fHalfPi : fSinX >= 1.0f ? fHalfPi : std::asin(fSinX);
	const f32 fY = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
	const f32 fZ = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
	return Kelvo_Euler_3(fX, fY, fZ);
}

// Into [-pi, pi] by one turn at most.
f32 WrapOnce(f32 fAngle)
{
	// Both angles of a difference lie in [-pi, pi], so one turn is enough: from 3.0 to -3.0 the
	// difference is -6.0, which comes back as about 0.283, the short way round.
	const f32 fPi = 3.1415927f;
	if (fAngle > fPi)
		return fAngle - 2.0f * fPi;
	if (fAngle < -fPi)
		return fAngle + 2.0f * fPi;
	return fAngle;
}
} // namespace

void Kelvo_Entity_Renderable::ProcessNewPositionAndOrientationData(const Kelvo_Vector_3& xPosition,
																	const Kelvo_Quat& xOrientation, f32 fTimestamp)
{
	const Kelvo_Quat xCurrent(m_xCurrentOrientation);
	// The absolute value is needed because q and -q are the same rotation. The dot product is the
	// cosine of half the angle between them, so the limit ignores turns below about 0.16 degrees.
	const bool bOrientationChanged = std::fabs(xOrientation.Dot(xCurrent)) < SAME_ORIENTATION_DOT;
	const bool bPositionChanged = xPosition.x != m_xCurrentPosition.x || xPosition.y != m_xCurrentPosition.y ||
								  xPosition.z != m_xCurrentPosition.z;
	const bool bMoving = (m_ucFlags & FLAG_ENTITY_ALWAYS_MOVES) || bOrientationChanged || bPositionChanged;
	const f32 fDeltaTime = fTimestamp - m_fLastReportedServerTimestamp;
	// Cleared first, so a report with the same or an older time stamp leaves the entity with no
	// velocity instead of dividing by zero or a negative time.
	m_xCurrentVelocity.Set(0.0f, 0.0f, 0.0f);
	m_xCurrentAngularVelocity = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
	if (fDeltaTime > 0.0f)
	{
		const f32 fInverse = 1.0f / fDeltaTime;
		if (bPositionChanged)
			m_xCurrentVelocity = (xPosition - m_xCurrentPosition) * fInverse;
		if (bOrientationChanged)
		{
			const Kelvo_Euler_3 xDifference = AnglesOf(xOrientation) - AnglesOf(xCurrent);
			m_xCurrentAngularVelocity = Kelvo_Euler_3(WrapOnce(xDifference.x), WrapOnce(xDifference.y),
													  WrapOnce(xDifference.z)) * fInverse;
		}
	}
	// The old pose is replaced only now because both velocities are differences from it.
	m_xCurrentPosition = xPosition;
	xOrientation.ToMatrix(m_xCurrentOrientation);
	m_fLastReportedServerTimestamp = fTimestamp;
	if (bMoving != IsEntityCurrentlyMoving())
		SetEntityCurrentlyMoving(bMoving);
}

// List membership follows the overall state (any flag set), and only while invisibility is to take
// the entity off the list.
void Kelvo_Entity_Renderable::SetInvisibleFlag(u8 ucFlag, bool bInvisible)
{
	// Taken before the change to detect a real transition: adding 0x20 to 0x80 gives 0xA0, and
	// clearing 0x80 then leaves 0x20, so neither step touches the list. Clearing 0x20 as well puts
	// the entity back.
	const bool bWasInvisible = IsInvisible();
	m_ucInvisibleFlags = bInvisible ? u8(m_ucInvisibleFlags | ucFlag) : u8(m_ucInvisibleFlags & ~ucFlag);
	if (!(m_ucFlags & FLAG_REMOVE_FROM_RENDERABLE_LIST_IF_INVISIBLE) || IsInvisible() == bWasInvisible)
		return;
	if (IsInvisible())
		s_xRenderableList.Remove(this);
	else
		s_xRenderableList.Add(this);
	OnVisibilityChanged();
}
