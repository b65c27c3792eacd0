# The layer graph, written once: each layer is a library made of the sources under its folders
# and links only the layers it names. tools/check_layers.py reads these same lines and fails on
# any #include that reaches a layer outside what a library links (directly or through the layers
# it links). Keep it free of cycles; a layer may only name layers declared above it.
#
#   kovra_layer(<name> FOLDERS <folder>... [LINKS <layer>...] [SOURCES <extra file>...])

kovra_layer(kit FOLDERS kit)
kovra_layer(engine FOLDERS engine LINKS kit)
kovra_layer(render FOLDERS render LINKS engine)
kovra_layer(context FOLDERS context LINKS render)
kovra_layer(protocol FOLDERS protocol LINKS context)
kovra_layer(ui FOLDERS ui LINKS protocol SOURCES tools/initial_letters/hanzi_initial_letter_table.cpp)

# Each subsystem's records, requests and stores: nothing here includes ui/ or a screen.
kovra_layer(mapdata FOLDERS mapdata/records mapdata/requests mapdata/downloads LINKS protocol)
kovra_layer(account FOLDERS account/records account/requests LINKS protocol)
kovra_layer(transit FOLDERS transit/records transit/requests transit/stores LINKS protocol)
kovra_layer(channels FOLDERS channels/records channels/requests LINKS account)
kovra_layer(search FOLDERS search/records search/requests search/stores LINKS channels transit)
kovra_layer(hotel FOLDERS hotel/records hotel/requests hotel/stores LINKS search)
kovra_layer(personal FOLDERS personal/stores LINKS search)
kovra_layer(feedback FOLDERS feedback/records feedback/requests LINKS protocol)

# The shared map view that several subsystems' screens borrow.
kovra_layer(mapview FOLDERS mapscreen/mapview LINKS ui mapdata search)

# Each subsystem's screens; a screen opens a screen of a layer below it, or goes through an
# opener that the app registers.
kovra_layer(mapdata_screens FOLDERS mapdata/screens LINKS ui mapdata)
kovra_layer(account_screens FOLDERS account/screens LINKS ui search personal)
kovra_layer(feedback_screens FOLDERS feedback/screens LINKS mapdata_screens search feedback)
kovra_layer(personal_screens FOLDERS personal/screens LINKS mapdata_screens account_screens personal)
kovra_layer(channels_screens FOLDERS channels/screens LINKS mapview personal)
kovra_layer(transit_screens FOLDERS transit/screens
  LINKS mapview personal_screens account_screens feedback_screens)
kovra_layer(search_screens FOLDERS search/screens LINKS transit_screens channels_screens)
kovra_layer(hotel_screens FOLDERS hotel/screens LINKS search_screens mapdata_screens hotel)
kovra_layer(mapscreen FOLDERS mapscreen/screens LINKS hotel_screens)

# The composition root: start-up, the application delegate and the wiring of every screen.
kovra_layer(app FOLDERS app LINKS mapscreen)

# Folders of one layer that include one way only: the first may include the second, never the
# reverse. tools/check_layers.py enforces it.
kovra_one_way(account/requests account/records)
kovra_one_way(hotel/requests hotel/records)
kovra_one_way(channels/requests channels/records)
kovra_one_way(ui/base ui/lists)
kovra_one_way(ui/buttons ui/labels)
