// The projectile-creation record's byte image, pinned to hand-checked bytes, and the kinds that index
// ammunition by number.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"

static_assert(VAND_PROJECTILE_EGG == 2 && VAND_PROJECTILE_HALO == 13 && VAND_PROJECTILE_GUMMI == 14);
static_assert(VAND_PROJECTILE_GUNBULLET == 28 && NUM_VAND_PROJECTILES == 29);

// A gum shot of kind 14 at no target from (1, -2, 3.5) along +Z, speed 60, power 1.
TEST(Vand_Msg_CreateProjectile, TheRecordIsBigEndianInTheLaidOutOrder)
{
	Vand_Msg_CreateProjectile xMsg{};
	xMsg.m_eType = VAND_PROJECTILE_GUMMI;
	xMsg.m_uTargetGuid = Vand_Msg_CreateProjectile::kuNoTarget;
	xMsg.m_xPosition.Set(Kelvo_Vector_3(1.0f, -2.0f, 3.5f));
	xMsg.m_xDirection.Set(Kelvo_Vector_3(0.0f, 0.0f, 1.0f));
	xMsg.m_fSpeed = 60.0f;
	xMsg.m_fPower = 1.0f;

	const std::vector<u8> aucExpected = {
		0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x03, 0xE7,							// type, target
		0x3F, 0x80, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x40, 0x60, 0x00, 0x00, // position
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, // direction
		0x42, 0x70, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,							// speed, power
	};
	std::vector<u8> aucActual(sizeof(xMsg));
	std::memcpy(aucActual.data(), &xMsg, sizeof(xMsg));
	EXPECT_EQ(aucActual, aucExpected);

	// And back: a receiver reads the same fields from those bytes.
	Vand_Msg_CreateProjectile xRead;
	std::memcpy(&xRead, aucExpected.data(), sizeof(xRead));
	EXPECT_EQ(u32(xRead.m_eType), 14u);
	EXPECT_EQ(u32(xRead.m_uTargetGuid), 999u);
	EXPECT_FLOAT_EQ(xRead.m_xPosition.Get().y, -2.0f);
	EXPECT_FLOAT_EQ(xRead.m_fSpeed, 60.0f);
}
