/*
 * Ties coronas and particle effects to the moving location of an attachment. Both are held by a
 * handle or GUID and looked up when used, so one that no longer exists is passed over. A corona is
 * moved when its attachment is rendered, an effect when its attachment is updated, through the
 * Place that both effect kinds share. Cloning differs as well: a corona is copied and owned by the
 * clone, while an effect stays shared with the source.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

// ---- corona

Kelvo_AnimationAttachment_Corona::Kelvo_AnimationAttachment_Corona(int iCoronaHandle, bool bDeleteWithParent)
	: m_iCoronaHandle(iCoronaHandle)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
}

Kelvo_AnimationAttachment_Corona::Kelvo_AnimationAttachment_Corona(const Kelvo_AnimationAttachment_Corona* pxSource)
	: Kelvo_AnimationAttachment(pxSource), m_iCoronaHandle(Kelvo_Corona_System::s_xHandler.CopyCorona(pxSource->m_iCoronaHandle)),
	  m_bOwnsCorona(true)
{
	// Replaces the flag that the base copy took from the source: the clone's corona goes with its
	// parent even if the source's was meant to outlive its own.
	m_uDeleteAttachedObjectWithParent = true;
}

Kelvo_AnimationAttachment_Corona::~Kelvo_AnimationAttachment_Corona()
{
	// A corona linked from outside belongs to its maker; a clone's was made for it alone.
	if (m_bOwnsCorona && m_iCoronaHandle != -1)
		Kelvo_Corona_System::s_xHandler.DestroyCorona(m_iCoronaHandle);
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment_Corona::Clone(Kelvo_Animation* pxNewParent) const
{
	// Without this override a corona in a cloned list would come out as a plain base attachment,
	// since CloneRest relies on each kind's Clone.
	auto* pxCopy = new Kelvo_AnimationAttachment_Corona(this);
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

// Draws nothing itself: it moves the corona held by the handler, and the parent's render flags
// play no part.
void Kelvo_AnimationAttachment_Corona::Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix, u32)
{
	Kelvo_Corona_Handler& rxHandler = Kelvo_Corona_System::s_xHandler;
	if (Kelvo_Corona* pxCorona = rxHandler.GetCorona(m_iCoronaHandle))
		pxCorona->Place(xPosition);
	// Looked up afresh after Place, so a missing corona is not written to. An identity matrix
	// gives the direction (0, 0, 1).
	if (Kelvo_Corona* pxCorona = rxHandler.GetCorona(m_iCoronaHandle))
		pxCorona->m_xDirection = Kelvo_Vector_3(xMatrix.e13, xMatrix.e23, xMatrix.e33);
}

void Kelvo_AnimationAttachment_Corona::OnParentDeletion()
{
	if (m_uDeleteAttachedObjectWithParent)
		Kelvo_Corona_System::s_xHandler.DestroyCorona(m_iCoronaHandle);
}

// ---- particle effects

Kelvo_PFX_Effect* Kelvo_AnimationAttachment_EffectLink::Find() const
{
	return Kelvo_PFX_System::s_xHandler.GetEffect(m_uEffectGuid);
}

void Kelvo_AnimationAttachment_EffectLink::DestroyIfAsked(bool bDeleteAttachedObject) const
{
	if (!bDeleteAttachedObject)
		return;
	// The effect is marked as destroyed and not freed here; one that has already gone is skipped.
	if (Kelvo_PFX_Effect* pxEffect = Find())
		pxEffect->m_eState = KELVO_PFX_EFFECT_DESTROYED;
}

void Kelvo_AnimationAttachment_EffectLink::Place(const Kelvo_AnimationAttachment& rxAttachment)
{
	// Only entity effects can be placed.
	Kelvo_PFX_Entity_Effect* pxEffect = Kelvo_PFX_System::s_xHandler.GetEntityEffect(m_uEffectGuid);
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xMatrix;
	// A missing effect is tested first, which spares the location refresh. Either failure leaves
	// m_uStartOnFirstUpdate set, so the start waits for a later update.
	if (!pxEffect || !rxAttachment.GetWorldRelativePosition(&xPosition, &xMatrix))
		return;
	// Must come before Start: an effect made from a template is created at the origin and would
	// otherwise begin there.
	pxEffect->SetPosition(xPosition, xMatrix, false);
	if (m_uStartOnFirstUpdate)
	{
		pxEffect->Start();
		m_uStartOnFirstUpdate = false;
	}
}

Kelvo_AnimationAttachment_PFX::Kelvo_AnimationAttachment_PFX(unsigned int uEffectGuid, bool bDeleteWithParent)
	: Kelvo_AnimationAttachment_EffectLink(uEffectGuid)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
}

// Makes its own effect instead of taking an existing one. The bits of 0x020F are set whatever the
// caller passes: 0x0010 becomes 0x021F.
Kelvo_AnimationAttachment_PFX::Kelvo_AnimationAttachment_PFX(unsigned int uTemplateHash, unsigned short usFlags)
	: Kelvo_AnimationAttachment_EffectLink(Kelvo_PFX_Entity_Effect::Create(
		  Kelvo_Maths::ZeroVector3, Kelvo_Maths::IdentityMatrix3x3, uTemplateHash, nullptr, u16(usFlags | 0x020F)))
{
	m_uDeleteAttachedObjectWithParent = true;
	// The location is unknown until the attachment is linked, so the start is left to the first
	// Place that can read it.
	m_uStartOnFirstUpdate = true;
}

Kelvo_AnimationAttachment_PFX::Kelvo_AnimationAttachment_PFX(const Kelvo_AnimationAttachment_PFX* pxSource)
	: Kelvo_AnimationAttachment(pxSource), Kelvo_AnimationAttachment_EffectLink(pxSource)
{
	// The effect is shared with the source: the clone never destroys it.
	m_uDeleteAttachedObjectWithParent = false;
}

// The effect ends with the attachment object, so an unlink that deletes the attachment ends the
// effect too if the flag is set.
Kelvo_AnimationAttachment_PFX::~Kelvo_AnimationAttachment_PFX() { DestroyIfAsked(m_uDeleteAttachedObjectWithParent); }

bool Kelvo_AnimationAttachment_PFX::NeedsDeleting() const
{
	// Reports true once the entity effect can no longer be found, and then just for attachments
	// marked m_uDeleteWhenFinished. The deletion itself is left to the caller.
	return m_uDeleteWhenFinished && !Kelvo_PFX_System::s_xHandler.GetEntityEffect(m_uEffectGuid);
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment_PFX::Clone(Kelvo_Animation* pxNewParent) const
{
	auto* pxCopy = new Kelvo_AnimationAttachment_PFX(this);
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

// The attachment passes itself because the effect link is a separate base with no location of its
// own. The time step is not used.
void Kelvo_AnimationAttachment_PFX::Update(f32, bool) { Place(*this); }

Kelvo_AnimationAttachment_BoneRelativePFX::Kelvo_AnimationAttachment_BoneRelativePFX(unsigned int uEffectGuid,
																					 bool bDeleteWithParent)
	: Kelvo_AnimationAttachment_EffectLink(uEffectGuid)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
}

Kelvo_AnimationAttachment_BoneRelativePFX::Kelvo_AnimationAttachment_BoneRelativePFX(
	const Kelvo_AnimationAttachment_BoneRelativePFX* pxSource)
	: Kelvo_AnimationAttachment_BoneRelative(pxSource), Kelvo_AnimationAttachment_EffectLink(pxSource)
{
	// The base copy may have brought over a true flag, with which deleting the clone would end the
	// effect that the source still shows.
	m_uDeleteAttachedObjectWithParent = false;
}

Kelvo_AnimationAttachment_BoneRelativePFX::~Kelvo_AnimationAttachment_BoneRelativePFX()
{
	DestroyIfAsked(m_uDeleteAttachedObjectWithParent);
}

// Asks through Find, so an effect of another kind than an entity effect also counts as still
// running.
bool Kelvo_AnimationAttachment_BoneRelativePFX::NeedsDeleting() const { return m_uDeleteWhenFinished && !Find(); }

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment_BoneRelativePFX::Clone(Kelvo_Animation* pxNewParent) const
{
	// The bone, offset and rotation come along through the bone-relative base copy, so the clone
	// follows the same bone index in its new parent.
	auto* pxCopy = new Kelvo_AnimationAttachment_BoneRelativePFX(this);
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

// Place reads the location through the virtual refresh, which for this kind follows the stored
// bone instead of a marker.
void Kelvo_AnimationAttachment_BoneRelativePFX::Update(f32, bool) { Place(*this); }
