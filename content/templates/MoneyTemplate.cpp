#include "content/templates/MoneyTemplate.hpp"

#include "game/economy/Money.hpp"
#include "platform/camera/Color.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"

namespace Content {

namespace {

// A note lying flat, far larger than a real one (1.3 m at the smallest
// bill scale) so each bill reads from the camera as it pops out of the
// converter and scatters; the pick-up box is taller than the note so a
// tornado passing over it catches it.
const Platform::Vector3 kNoteSize{1.6f, 0.12f, 0.8f};
const Platform::Vector3 kPickupBox{1.2f, 1.0f, 0.8f};
// A bright money green, lighter than the grass lots it lands beside.
const Platform::Color kBillGreen{0.40f, 1.0f, 0.45f, 1.0f};

}  // namespace

Platform::Template MoneyTemplate::Make() {
  auto material = Platform::Material::Create("MoneyBill", kBillGreen);
  return Platform::Template(kName, [material](Platform::World& world) -> Platform::GameObject& {
    Platform::GameObject& bill = world.CreateGameObject(kName);
    bill.SetTag(kTag);
    auto& box = bill.AddComponent<Platform::BoxCollider>();
    box.SetSize(kPickupBox);
    box.SetCenter({0, kPickupBox.y / 2, 0});
    box.SetIsTrigger(true);
    auto& money = bill.AddComponent<Money>();
    money.collider = box;
    Platform::GameObject& note = world.CreateGameObject("Note", &bill.transform());
    note.transform().SetLocalPosition({0, kNoteSize.y / 2, 0});
    note.transform().SetLocalScale(kNoteSize);
    note.AddComponent<Platform::MeshView>(Platform::MeshShape::Cube, material);
    return bill;
  });
}

}  // namespace Content
