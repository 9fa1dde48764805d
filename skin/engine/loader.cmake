# skin_loader: a skin's text and images into the tables; portable.
